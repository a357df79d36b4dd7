// How the settings records sit in the program's initialised data: each right
// behind its 16-byte tag. Only the settings code and the patcher use this.
#pragma once

#include "config/extras.h"
#include "config/settings.h"

namespace tarvo {

constexpr size_t SettingsTagLength = 16;

#pragma pack(push, 1)
struct TaggedOptionDefaults {
    char tag[SettingsTagLength];
    OptionDefaults record;
};
struct TaggedSetup {
    char tag[SettingsTagLength];
    Setup record;
};
struct TaggedExtras {
    char tag[SettingsTagLength];
    Extras record;
};
#pragma pack(pop)

extern TaggedOptionDefaults taggedOptionDefaults;
extern TaggedSetup taggedSetup;
extern TaggedExtras taggedExtras;

}  // namespace tarvo
