#pragma once
// Resource ids of orovorirur.exe (shared by the resource script and the code).

#define OROVORIRUR_ICON 1
