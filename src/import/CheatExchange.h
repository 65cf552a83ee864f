// Cheats in the two formats that emulator users keep them in: DuckStation's cheat list (a whole
// database of games) and libretro's .cht file (the cheats of one game). Reading either gives a plan
// of what an import would write into the database; writing takes game blocks out in either format.
// Both formats are UTF-8 text with LF line ends; the database is Windows-1252 with CR LF.
#pragma once

#include "import/CheatExport.h"
#include "import/CheatFileRead.h"
#include "import/CheatImportPlan.h"
#include "import/DuckStationCheatFile.h"
#include "import/ExchangeText.h"
