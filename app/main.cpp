// vux: the desktop program. The command line is not examined.
#include "Framework.h"

int main(int argc, char* argv[]) {
    return AfxWinMain(argc, argv);
}
