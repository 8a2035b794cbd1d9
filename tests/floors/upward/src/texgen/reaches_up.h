// A texture file reaching up into the program layer: the floor check must refuse it.
#pragma once
#include "app/shell.h"
