#pragma once

struct Pc;

// Bevelled frames and input slots of the form screens.
void DrawBox(Pc& pc, int top, int left, int bottom, int right, int style, int background, int e1, int e2, int e3);
void DrawSlot(Pc& pc, int top, int left, int bottom, int right, int style, int background, int e1, int e2, int e3);
