/*
 * Holds the one definition of showTables, the tables the engine plays.
 */
#include "content/show_tables.h"

ShowTables showTables;
