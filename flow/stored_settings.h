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
// The menu's name field holds at most this many characters (its
// characterLimit). A stored name is cut to it when read, so a hand-edited or
// damaged file cannot put a huge text on the episode scene's labels.
inline constexpr int kPlayerNameMaxCharacters = 24;

}  // namespace flow::StoredSettings
