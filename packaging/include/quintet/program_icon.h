// The program's own window icon, drawn by quintet-icons at build time and compiled in.
#pragma once
#include "host/program.h"

// Defined in the generated <game>_icon.cpp that the build adds to every game program.
const host::ProgramIcon* quintet_program_icon();
