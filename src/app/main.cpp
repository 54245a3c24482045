/*
 * Entry point: runs a CGameApp with the command line and returns its exit code.
 */
#include "app/GameApp.h"

int main(int argc, char** argv)
{
    return CGameApp().Run(argc, argv);
}
