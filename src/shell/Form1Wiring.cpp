#include "shell/Form1.h"

void Form1::attachSubsystems() {}
