// vux: the desktop program. The command line is not examined.
#include "VuxApp.h"

int main(int argc, char* argv[]) {
    // theApp lives in the GUI library; taking its address here links it into the program.
    CVuxApp* volatile pApp = &theApp;
    static_cast<void>(pApp);
    return AfxWinMain(argc, argv);
}
