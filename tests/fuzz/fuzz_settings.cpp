// The settings file as the editor reads it at start-up: the editor's keys and the plug-in list.

#include "FuzzSupport.h"

#include "editor/EditorSettings.h"
#include "platform/IniFile.h"
#include "plugins/PlugInManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnwick;
    const TIniFile ini(fuzz::ScratchFile(data, size, ".ini"));
    TEditorSettings settings;
    settings.Load(ini, &ini, 1280, 1024);
    TPlugInManager plugIns;
    plugIns.LoadFromSettings(ini);
    TIniFile out(fuzz::ScratchFile(nullptr, 0, ".out.ini"));
    settings.Save(out);
    plugIns.SaveToSettings(out);
    return 0;
}
