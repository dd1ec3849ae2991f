#pragma once
// Keys and defaults of the stored settings that more than one scene uses.
// The language and the two volumes keep their keys beside their owners
// (LocalizationManager, OptionPanelController).
namespace flow::StoredSettings {

// The episode chosen in the menu (its idpuntata), read by the episode scene.
inline constexpr const char* kCurrentEpisodio = "current_episodio";
inline constexpr int kDefaultCurrentEpisodio = 0;

// The player's name as typed in the menu, read by the episode scene.
inline constexpr const char* kPlayerName = "player_name";
inline constexpr const char* kDefaultPlayerName = "Giocatore";

}  // namespace flow::StoredSettings
