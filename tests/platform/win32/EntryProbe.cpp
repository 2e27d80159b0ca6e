// Prints what the layer's entry hands to WinMain: whether there is an instance
// and a previous instance, the show flag, and the command line's bytes.
#include <cstdio>

#include <windows.h>

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nShowCmd)
{
    std::printf("%d %d %d [%s]", hInstance != nullptr ? 1 : 0, hPrevInstance != nullptr ? 1 : 0, nShowCmd,
                lpCmdLine);
    return 7;
}
