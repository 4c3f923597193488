// vux: the desktop program. The command line is not examined.
#include "VuxApp.h"

int main(int argc, char* argv[])
{
    // theApp lives in the GUI library; naming it here links it into the program.
    static_cast<void>(&theApp);
    return AfxWinMain(argc, argv);
}
