/*
 * Puts short-lived messages on the race HUD: the countdown, race info and drift status, plus the
 * finished text and the clearing of the race panel around it. Timed messages run as routines that
 * span frames, so each looks its widget up again after a wait and copes with it being gone. The
 * state in shown_ tells later calls what is under way: a new countdown or drift message replaces
 * the running one, while race info waits in raceInfos.
 */
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/hud/RaceUI.h"
#include "game/race/StandingsLog.h"

namespace game {

namespace {

constexpr std::size_t kMaxQueuedInfos = 8;  // a burst of messages keeps only the latest few
constexpr float kQueuedInfoSeconds = 2.0f;
constexpr float kPopSeconds = 0.3f, kPopScale = 1.6f;

// Deactivates everything under `node` except `keep` and the objects on the way down to it.
void DisableAllBut(eng::Transform& node, const eng::Transform& keep) {
    // A branch that holds `keep` stays active and is searched deeper; any other child is switched
    // off together with its descendants. Each descendant gets its own flag cleared, so
    // reactivating a parent alone does not bring them back.
    for (eng::Transform* child : node.children()) {
        if (child == &keep) continue;
        if (keep.IsChildOf(*child)) {
            DisableAllBut(*child, keep);
            continue;
        }
        child->gameObject().SetActive(false);
        DisableAllBut(*child, keep);
    }
}

}  // namespace

void RaceUI::SetCountDownText(const std::string& value) {
    // The race logs its countdown only while no screen shows it: keep the log's lines.
    if (!value.empty()) StandingsLog::Text("Countdown", value);
    eng::Text* text = racingUI.countdown.get();
    if (!text) return;
    text->SetText(value);
    // An empty value clears the text without a log line or a new pop.
    if (value.empty()) return;
    if (shown_.popRoutine) StopRoutine(shown_.popRoutine);
    shown_.popRoutine = StartRoutine(CountdownPop());
}

eng::Routine RaceUI::CountdownPop() {
    float t = 0.0f;
    while (true) {
        eng::Text* text = racingUI.countdown.get();
        if (!text) co_return;
        // Shrinks from 1.6 to 1 over 0.3 s: at t = 0.15 the scale is 1.3. The scale is written
        // before the end test, so the frame that reaches 0.3 s still sets it.
        const float s = eng::Mathf::Lerp(kPopScale, 1.0f, t / kPopSeconds);
        text->gameObject().transform().SetLocalScale({s, s, s});
        if (t >= kPopSeconds) break;
        co_await eng::NextFrame{};
        t += eng::Time::deltaTime();
    }
    shown_.popRoutine = {};
}

void RaceUI::RaceInfo(const std::string& info, float time, eng::Color colour) {
    StandingsLog::Text("Race info", info);
    eng::Text* text = racingUI.raceInfo.get();
    if (!text) return;  // nowhere to show it: nothing waits in the queue either
    // Only the string is queued; the caller's time and colour are dropped for a message that has
    // to wait.
    if (shown_.infoRunning || !text->text().empty()) {
        if (raceInfos.size() >= kMaxQueuedInfos) raceInfos.erase(raceInfos.begin());
        raceInfos.push_back(info);
        return;
    }
    StartRoutine(RaceInfoSequence(info, time, colour));
}

void RaceUI::ShowRaceInfo(const std::string& info, float time, eng::Color colour) {
    RaceInfo(info, time, colour);
}

eng::Routine RaceUI::RaceInfoSequence(std::string info, float time, eng::Color colour) {
    shown_.infoRunning = true;
    while (true) {
        eng::Text* text = racingUI.raceInfo.get();
        if (!text) break;
        text->SetText(info);
        text->SetColor(eng::Color(colour.r, colour.g, colour.b, 1.0f));
        co_await eng::WaitForSeconds{time};
        while ((text = racingUI.raceInfo.get())) {
            eng::Color c = text->color();
            // Losing 2 alpha per second, a message fades from 1 to 0 in half a second.
            c.a -= 2.0f * eng::Time::deltaTime();
            text->SetColor(c);
            if (c.a <= 0.0f) break;
            co_await eng::NextFrame{};
        }
        if (!text) break;
        text->SetText("");
        if (raceInfos.empty()) break;
        // The newest waiting message goes next, in white for a fixed time.
        info = std::move(raceInfos.back());
        // Taken from the back: if B then C arrive while A shows, C follows A and B comes last.
        raceInfos.pop_back();
        time = kQueuedInfoSeconds;
        colour = eng::Color::white();
    }
    shown_.infoRunning = false;
}

void RaceUI::ShowDriftRaceInfo(const std::string& info, eng::Color colour) {
    if (!driftUI.driftStatus) return;
    // The old sequence must stop first, or its two-second timer would blank the newer message
    // early.
    if (shown_.driftRoutine) StopRoutine(shown_.driftRoutine);
    shown_.driftRoutine = StartRoutine(DriftInfoSequence(info, colour));
}

eng::Routine RaceUI::DriftInfoSequence(std::string info, eng::Color colour) {
    if (eng::Text* text = driftUI.driftStatus.get()) {
        text->SetText(info);
        text->SetColor(colour);
    }
    co_await eng::WaitForSeconds{2.0f};
    if (eng::Text* text = driftUI.driftStatus.get()) text->SetText("");
    shown_.driftRoutine = {};
}

void RaceUI::DisableRacePanelChildren() {
    eng::Text* finished = racingUI.finishedText.get();
    eng::GameObject* panel = racePanel.get();
    if (!finished || !panel) return;
    DisableAllBut(panel->transform(), finished->gameObject().transform());
}

void RaceUI::SetFinishedText(const std::string& word) {
    StandingsLog::Print("Finished");
    if (eng::Text* text = racingUI.finishedText.get()) text->SetText(word);
}

}  // namespace game
