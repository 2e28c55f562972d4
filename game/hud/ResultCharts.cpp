/*
 * Draws the lap bars and the position line anew each time the component is enabled. Refresh clears
 * the results of the last drawing, has RaceHistory capture the race, and then runs BuildLaps and
 * BuildPositions, which both read from that history. Each builder puts its widgets on a new layer
 * that replaces its old one, so nothing is updated in place. Bars, grid lines and line points are
 * placed as fractions of their plot and follow its size.
 */
#include "game/hud/ResultCharts.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>

#include "engine/ui/UIFactory.h"
#include "game/hud/RaceHistory.h"

namespace game {
namespace {

constexpr float kBarTop = 0.72f;  // of the plot: room above the slowest bar for its time and the best mark

// "42.3" under a minute, "1:02.3" above.
std::string ShortTime(float seconds) {
    char buf[32];
    const float s = std::max(0.0f, seconds);
    const int minutes = static_cast<int>(s / 60.0f);
    if (minutes == 0)
        std::snprintf(buf, sizeof buf, "%.1f", s);
    else
        std::snprintf(buf, sizeof buf, "%d:%04.1f", minutes, s - 60.0f * minutes);
    return buf;
}

// An element spanning the given fractions of its parent.
void Span(eng::GameObject* go, eng::Vector2 min, eng::Vector2 max) {
    auto* rt = go->GetComponent<eng::RectTransform>();
    // With no extra size and no offset, the rectangle is exactly the area between the two anchors.
    rt->SetAnchors(min, max);
    rt->sizeDelta = {0, 0};
    rt->anchoredPosition = {0, 0};
}

eng::Text* Label(eng::Transform* parent, std::string_view text, int size, eng::Color color, eng::TextAnchor align,
                 eng::FontStyle style = eng::FontStyle::Normal) {
    eng::Text* t = eng::UIFactory::CreateText("Label", parent, text, size, color, align, style);
    // Labels must not catch the pointer, and they may run past their fixed box instead of
    // wrapping.
    t->raycastTarget = false;
    t->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
    return t;
}

void Show(eng::Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

}  // namespace

void ResultCharts::OnEnable() { Refresh(); }

eng::GameObject* ResultCharts::NewLayer(eng::Ref<eng::GameObject>& slot, eng::RectTransform& parent,
                                        const char* name) {
    if (eng::GameObject* old = slot.get()) {
        // Hidden first, so the old drawing is out of sight even if the object is removed later.
        old->SetActive(false);
        eng::Object::Destroy(old);
    }
    eng::GameObject* layer = eng::UIFactory::CreateObject(name, &parent.transform());
    Span(layer, {0, 0}, {1, 1});
    // The slot must hold the new layer, or the next refresh could not find it and would draw over
    // it.
    slot = layer;
    return layer;
}

void ResultCharts::Refresh() {
    bars_.clear();
    series_ = 0;
    bestLap_ = -1;
    bestMark_ = nullptr;
    if (RaceHistory* h = RaceHistory::instance) h->Capture();
    BuildLaps();
    BuildPositions();
}

void ResultCharts::BuildLaps() {
    eng::RectTransform* plot = lapPlot.get();
    if (!plot) return;
    eng::Transform* layer = &NewLayer(lapLayer_, *plot, "Laps")->transform();
    const RaceHistory* h = RaceHistory::instance;
    const int player = h ? h->playerIndex() : -1;
    const int winner = h ? h->winnerIndex() : -1;
    std::span<const float> mine = h ? h->lapTimes(player) : std::span<const float>();
    std::span<const float> theirs;
    // When the player won, the winner's laps are the player's own, so only one series is drawn.
    if (winner >= 0 && winner != player) theirs = h->lapTimes(winner);
    series_ = (mine.empty() ? 0 : 1) + (theirs.empty() ? 0 : 1);
    if (eng::GameObject* legend = winnerLegend.get()) legend->SetActive(!mine.empty() && !theirs.empty());
    Show(lapEmpty.get(), series_ == 0);
    // Comes after NewLayer on purpose: an empty history still clears the bars of an earlier
    // drawing.
    if (series_ == 0) return;

    // The longer series sets the number of slots; a racer with fewer laps leaves the later ones
    // blank.
    const int laps = static_cast<int>(std::max(mine.size(), theirs.size()));
    float fastest = 1e30f, slowest = 0;
    for (std::span<const float> s : {mine, theirs})
        for (float t : s) {
            fastest = std::min(fastest, t);
            slowest = std::max(slowest, t);
        }
    // Bars start at 80% of the fastest lap, so that small differences show. With laps of 40 and 50
    // s, lo is 32 and range 18: the fast bar reaches 0.72 * 8 / 18 = 0.32 of the plot, the slow
    // one 0.72. The lower limit on range prevents a division by zero.
    const float lo = 0.8f * fastest, range = std::max(slowest - lo, 1e-3f);
    // The strict comparison leaves the mark on the earliest of equally fast laps.
    for (size_t i = 0; i < mine.size(); ++i)
        if (bestLap_ < 0 || mine[i] < mine[bestLap_]) bestLap_ = static_cast<int>(i);

    // Two bars side by side in each lap's slot (one when there is one series), with a gap between laps.
    const float slot = 1.0f / laps;
    // A pair takes 2 * 0.36 + 0.06 = 0.78 of its slot, which leaves 0.22 between laps.
    const float barW = slot * (series_ == 2 ? 0.36f : 0.5f), gap = slot * 0.06f;
    // With more laps than this the bars get too narrow for a time above each one.
    const bool values = laps <= (series_ == 2 ? 5 : 9);
    for (int lap = 0; lap < laps; ++lap) {
        const float centre = slot * (lap + 0.5f);
        for (int k = 0; k < 2; ++k) {
            const std::span<const float> s = k == 0 ? mine : theirs;
            if (lap >= static_cast<int>(s.size())) continue;
            const bool isPlayer = k == 0 && !mine.empty();
            if (k == 1 && theirs.empty()) continue;
            float x0 = centre - barW * 0.5f;
            // The player's bar ends half a gap left of the centre and the winner's starts half a
            // gap right of it; a single bar stays centred.
            if (series_ == 2) x0 = k == 0 ? centre - gap * 0.5f - barW : centre + gap * 0.5f;
            const float top = kBarTop * (s[lap] - lo) / range;
            eng::Image* bar = eng::UIFactory::CreateImage(isPlayer ? "PlayerLap" : "WinnerLap", layer,
                                                          isPlayer ? playerColor : winnerColor);
            bar->raycastTarget = false;
            Span(&bar->gameObject(), {x0, 0}, {x0 + barW, top});
            bars_.push_back({lap, isPlayer, s[lap], bar});
            if (values) {
                // A child of the bar and anchored to its top edge, so the time sits right above it
                // at any height.
                eng::Text* v = Label(&bar->transform(), ShortTime(s[lap]), labelSize - 4, GameTheme::text,
                                     eng::TextAnchor::LowerCenter);
                eng::UIFactory::Place(&v->gameObject(), {0.5f, 1}, {0, 4}, {120, 26}, {0.5f, 0});
            }
            if (isPlayer && lap == bestLap_) {
                eng::Text* best = Label(&bar->transform(), "BEST", labelSize - 6, playerColor,
                                        eng::TextAnchor::LowerCenter, eng::FontStyle::Bold);
                // The time label starts at 4 and is 26 high, so the mark moves up to 30 when times
                // are shown.
                eng::UIFactory::Place(&best->gameObject(), {0.5f, 1}, {0, values ? 30.0f : 4.0f}, {120, 22},
                                      {0.5f, 0});
                bestMark_ = &best->gameObject();
            }
        }
        eng::Text* name = Label(layer, "L" + std::to_string(lap + 1), labelSize, labelColor,
                                eng::TextAnchor::UpperCenter, eng::FontStyle::Bold);
        eng::UIFactory::Place(&name->gameObject(), {centre, 0}, {0, -6}, {80, 28}, {0.5f, 1});
    }
    eng::Image* base = eng::UIFactory::CreateImage("Baseline", layer, gridColor);
    base->raycastTarget = false;
    eng::UIFactory::Place(&base->gameObject(), {0.5f, 0}, {0, 0}, {0, 2}, {0.5f, 1});
    // Set after Place, which was given a single point: the zero width now stretches across the
    // whole plot, 2 high.
    base->rectTransform()->SetAnchors({0, 0}, {1, 0});
}

void ResultCharts::BuildPositions() {
    eng::RectTransform* plot = positionPlot.get();
    const RaceHistory* h = RaceHistory::instance;
    const std::span<const RaceHistory::PositionSample> samples =
        h ? h->positions() : std::span<const RaceHistory::PositionSample>();
    // A line needs two points; with fewer the empty notice is shown instead.
    const bool drawn = samples.size() >= 2;
    Show(positionEmpty.get(), !drawn);
    Show(positionLine.get(), drawn);
    Show(finishDot.get(), drawn);
    if (!plot) return;
    // The layer is replaced before the drawn test, so a race without samples doesn't keep the last
    // race's grid.
    eng::Transform* layer = &NewLayer(positionLayer_, *plot, "Positions")->transform();
    if (!drawn) return;
    // Behind the line and the dot, which the layout placed in front.
    layer->SetSiblingIndex(0);

    // At least 2, because yOf divides by field - 1. A sampled rank beyond the racer count widens
    // the scale instead of being cut off.
    int field = std::max(2, h->racerCount());
    for (const auto& s : samples) field = std::max(field, s.rank);
    // First place is at 1, the top, and last place at 0: in a field of 5, rank 3 gives 0.5.
    auto yOf = [&](int rank) { return 1.0f - static_cast<float>(std::clamp(rank, 1, field) - 1) / (field - 1); };
    // Thins the labels of large fields: 20 racers give a step of 3, so P1, P4, P7 and so on up to
    // P19, plus P20.
    const int step = field <= 8 ? 1 : (field + 7) / 8;
    for (int r = 1; r <= field; ++r) {
        const float y = yOf(r);
        eng::Image* line = eng::UIFactory::CreateImage("Grid", layer, gridColor);
        line->raycastTarget = false;
        eng::UIFactory::Place(&line->gameObject(), {0, y}, {0, 0}, {0, 2});
        line->rectTransform()->SetAnchors({0, y}, {1, y});
        // Each rank has its grid line by now; only the label is skipped, and never for the first
        // or last place.
        if (r != 1 && r != field && (r - 1) % step != 0) continue;
        eng::Text* t = Label(layer, "P" + std::to_string(r), labelSize, labelColor, eng::TextAnchor::MiddleRight,
                             eng::FontStyle::Bold);
        eng::UIFactory::Place(&t->gameObject(), {0, y}, {-12, 0}, {64, 26}, {1, 0.5f});
    }

    // Time is counted from the first sample and scaled to 0..1; the lower limit covers samples
    // that share one time.
    const float t0 = samples.front().time, span = std::max(samples.back().time - t0, 1e-3f);
    points_.clear();
    for (const auto& s : samples) points_.push_back({(s.time - t0) / span, yOf(s.rank)});
    if (eng::PolyLine* line = positionLine.get()) {
        line->SetColor(playerColor);
        line->SetPoints(points_);
    }
    if (eng::Image* dot = finishDot.get()) {
        dot->SetColor(playerColor);
        auto* rt = dot->rectTransform();
        // The points are already fractions of the plot, so the last one serves as the dot's
        // anchor.
        rt->SetAnchors(points_.back(), points_.back());
        rt->anchoredPosition = {0, 0};
    }
}

}  // namespace game
