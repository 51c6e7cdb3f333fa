#pragma once

class QWidget;

// Creates on form the screen's top row (the labels Label1 "Open", Label2
// "Save" and the path label Label3) and the OpenFile panel with its lists
// Dir1, File1, Drive1 and its buttons Command21 "Open" and Command22
// "Cancel", all hidden but the panel's own children. The lists start at the
// working directory and its volume. The window puts them in its stacking
// order afterwards; RecordCommands gives them their handlers.
void buildTopRowAndOpenPanel(QWidget &form);
