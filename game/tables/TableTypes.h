#pragma once

// The generated record and table wrapper classes.
#include "game/tables/HeroConfig_types.h"
#include "game/tables/LanguageConfig_types.h"
#include "game/tables/SceneConfig_types.h"
#include "game/tables/SkillBaseConfigTable_types.h"
#include "game/tables/SkillBaseConfig_types.h"
#include "game/tables/UnloadedConfig_types.h"
