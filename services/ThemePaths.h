#pragma once
#include <string>
#include <string_view>

namespace qm {

// Where the theme and sound content lives in the packed assets folder. The content pipeline
// writes exactly these paths; the game reads them only through these helpers.
//
//   Themes/{theme}.json                      theme record, see ThemeAssetCollection:
//                                              {"name": "christmas", "spriteAtlasPaths": ["UI"]}
//   ThemedSpriteAtlases/{theme}/{atlas}.json atlas index (pages next to it); every theme's atlases
//                                              hold the UI pictures under the same sprite names
//   LoadingScreen/{theme}/loading_{i}.png    loading-screen pictures, i = 1, 2, ... (at least 2)
//   LoadingScreen/{theme}/splash.png         splash background of the theme
//   Sounds/Bgm/{name}.ogg|.wav               music ("THEME_MUSIC_1", "CHRISTMAS_theme_sound_1")
//   Sounds/Sfx/{name}.ogg|.wav               effects ("fail_click", "OBJ_FIND_1 fix", ...)
//   Sounds/Voice/{name}.ogg|.wav             voice lines
//
// Resource paths carry no extension: the engine's loaders try the known ones.
struct ThemePaths {
    static constexpr std::string_view kThemeRecordFolder = "Themes";
    static constexpr std::string_view kThemedAtlasFolder = "ThemedSpriteAtlases";
    static constexpr std::string_view kLoadingScreenFolder = "LoadingScreen";
    static constexpr std::string_view kBgmFolder = "Sounds/Bgm";
    static constexpr std::string_view kSfxFolder = "Sounds/Sfx";
    static constexpr std::string_view kVoiceFolder = "Sounds/Voice";

    static constexpr std::string_view kDefaultTheme = "default";
    static constexpr std::string_view kChristmasTheme = "christmas";
    static constexpr std::string_view kHalloweenTheme = "halloween";
    // The atlas every shipped theme lists first: buttons, panels, frames, icons.
    static constexpr std::string_view kUiAtlas = "UI";

    static constexpr std::string_view kBgmDefault = "THEME_MUSIC_1";
    static constexpr std::string_view kBgmChristmas = "CHRISTMAS_theme_sound_1";

    // Scene-object templates of the persistent services (engine Templates).
    static constexpr std::string_view kThemeManagerTemplate = "ThemeManager";
    static constexpr std::string_view kAudioManagerTemplate = "AudioManager";

    // "Themes/{theme}"
    static std::string ThemeRecord(std::string_view theme) { return Join(kThemeRecordFolder, theme); }
    // "ThemedSpriteAtlases/{theme}/{atlas}"
    static std::string ThemedAtlas(std::string_view theme, std::string_view atlas) {
        return Join(Join(kThemedAtlasFolder, theme), atlas);
    }
    // "LoadingScreen/{theme}/loading_{index}", index from 1.
    static std::string LoadingPicture(std::string_view theme, int index) {
        return Join(Join(kLoadingScreenFolder, theme), "loading_" + std::to_string(index));
    }
    // "LoadingScreen/{theme}/splash"
    static std::string SplashBackground(std::string_view theme) {
        return Join(Join(kLoadingScreenFolder, theme), "splash");
    }
    static std::string Bgm(std::string_view name) { return Join(kBgmFolder, name); }
    static std::string Sfx(std::string_view name) { return Join(kSfxFolder, name); }
    static std::string Voice(std::string_view name) { return Join(kVoiceFolder, name); }
    // Music the screens play for a theme: the Christmas loop under "christmas", else the default.
    static std::string_view BgmForTheme(std::string_view theme) {
        return theme == kChristmasTheme ? kBgmChristmas : kBgmDefault;
    }

    // Path components joined with "/".
    static std::string Join(std::string_view a, std::string_view b) {
        std::string out(a);
        out += '/';
        out += b;
        return out;
    }
};

}  // namespace qm
