/* The floor of the game's start-up: the least an SDL program does to show a 640 x 480 software
 * frame, a window and one frame presented through its surface. Prints the time from the launch
 * (PROBE_START_NS, CLOCK_REALTIME nanoseconds) to that frame and the peak resident memory, in
 * the present probe's format, into PROBE_OUT (or on the standard output). */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    /* The window's own framebuffer, without the OpenGL probe SDL makes to choose a texture. */
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
    SDL_Surface* surface = window != NULL ? SDL_GetWindowSurface(window) : NULL;
    if (surface == NULL) {
        fprintf(stderr, "no window surface: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 40, 40, 200));
    SDL_UpdateWindowSurface(window);

    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const char* start = getenv("PROBE_START_NS");
    const double ms =
        ((double)now.tv_sec * 1e9 + (double)now.tv_nsec - (start != NULL ? strtod(start, NULL) : 0)) / 1e6;
    long kb = -1;
    char line[256];
    FILE* f = fopen("/proc/self/status", "r");
    while (f != NULL && fgets(line, sizeof line, f) != NULL) {
        if (strncmp(line, "VmHWM:", 6) == 0) {
            kb = strtol(line + 6, NULL, 10);
        }
    }
    if (f != NULL) {
        fclose(f);
    }
    const char* outPath = getenv("PROBE_OUT");
    FILE* out = outPath != NULL ? fopen(outPath, "w") : stdout;
    if (out != NULL) {
        fprintf(out, "title_ms %.3f\nrss_kb %ld\n", ms, kb);
        if (out != stdout) {
            fclose(out);
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
