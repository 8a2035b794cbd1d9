// The program layer may include anything below it.
#pragma once
#include "texgen/reaches_up.h"
