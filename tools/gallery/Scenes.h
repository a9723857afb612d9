#pragma once

#include "ContactSheet.h"

#include "shell/DRProcessor.h"

// Each fills a sheet with one kind of control in the states a user can bring it into.
void addResourceScenes (ContactSheet&);
void addKnobScenes (ContactSheet&, DRProcessor&);
void addPitchAreaScenes (ContactSheet&, DRProcessor&);
void addModeMenuScenes (ContactSheet&, DRProcessor&);
