#include "game/menu/MenuManager.h"

namespace game {

void MenuManager::Buy() {}
void MenuManager::CreatePromptPanel(const std::string&, const std::string&) {}
void MenuManager::ClosePromptPanel() {}
void MenuManager::AcceptPrompt() {}
void MenuManager::AcceptAdPrompt() {}
void MenuManager::SelectColor(int) {}
void MenuManager::SelectRim(int) {}
void MenuManager::ApplyCustomizationChanges() {}
void MenuManager::ApplyColorCustomization(int, int) {}
void MenuManager::ApplyRimCustomization(int, int) {}
void MenuManager::RevertCustomizationChanges() {}
void MenuManager::LoadCustomizations() {}
void MenuManager::CheckForUnlockedCustomizations() {}
void MenuManager::Preview(std::vector<VisualUpgrade>&, int, bool) {}
void MenuManager::Apply(std::vector<VisualUpgrade>&, int, int, bool) {}

}  // namespace game
