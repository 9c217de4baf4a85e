// Starts examples\<argv[1]>.exe from the current folder and exits at once.
//   launch_once TEXT [STD]
// STD has one letter for each of descriptors 0-2, what to do with it first:
// 'o' leave it, 'c' close it, 'x' mark it close-on-exec. Descriptor 40 is
// always opened on /dev/null, inheritable, for the example not to inherit.
#include "launcher.h"

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    const char *standard = argc > 2 ? argv[2] : "ooo";
    for (int fd = 0; fd <= 2 && standard[fd]; ++fd) {
        if (standard[fd] == 'c')
            close(fd);
        else if (standard[fd] == 'x')
            fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    const int null = open("/dev/null", O_RDONLY);
    if (null < 0 || dup2(null, 40) != 40)
        return 2;
    close(null);

    launcher::RunExample(launcher::BuildExampleCommand(argc > 1 ? argv[1] : ""));
    return 0;
}
