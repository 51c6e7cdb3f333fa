#pragma once

class QApplication;

// The one look of the whole program: the Fusion style with its own palette, so
// that no desktop theme changes a colour, and a small sans-serif font chosen
// by name and pixel size, at which every caption fits its box as laid out.
void applyKeltabLook(QApplication &app);
