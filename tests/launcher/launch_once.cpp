// Starts examples\<argv[1]>.exe from the current folder and exits at once.
#include "launcher.h"

int main(int argc, char **argv)
{
    launcher::RunExample(launcher::BuildExampleCommand(argc > 1 ? argv[1] : ""));
    return 0;
}
