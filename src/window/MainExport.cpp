#include "Main.h"

void TMain_Form::Export_ButtonClick() {}
