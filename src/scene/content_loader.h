// Unpacks the stored show into the live tables, once, when the show starts.
#pragma once

void loadContent();
