// The program's windows in the order of start-up: the main window first,
// then the about box, created hidden as a secondary window of it. Both live
// as long as this object; the about box goes first at the end.
#pragma once

#include "Unit1.h"
#include "Unit2.h"

struct Program
{
    Program() { Form1.setAboutBox(&AboutBox); }

    TForm1 Form1;
    TAboutBox AboutBox{&Form1};
};
