#pragma once

struct ConfigRecord;
struct Pc;

// The screen under the menus: 25-row text mode, the mouse when the settings
// use it, the start notice, the main picture and the status bar.
void DrawMainScreen(Pc& pc, const ConfigRecord& config);

void ShowMainPicture(Pc& pc);
void ShowStatusBar(Pc& pc);
// Resets and shows the mouse pointer when the UseMouse setting is on.
void ShowMouseWhenUsed(Pc& pc, const ConfigRecord& config);
