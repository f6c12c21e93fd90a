/* Loaded into the game with LD_PRELOAD by bench/startup/start-up.sh: watches every image the
 * game presents (through the window surface or a renderer) and, once the title screen is
 * shown, writes the time from the launch (PROBE_START_NS, CLOCK_REALTIME nanoseconds) to that
 * first title frame into PROBE_OUT, then the peak resident memory after 30 more title frames,
 * and ends the process. The start sequence presents the splash image on several frames in a
 * row; the first image unlike it that follows is the title's. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int presents;
static uint64_t previous;
static int splashSeen;
static uint64_t splash;
static double titleMs = -1;
static int titlePresent;

static double msSinceLaunch(void) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const char* start = getenv("PROBE_START_NS");
    const double startNs = start != NULL ? strtod(start, NULL) : 0;
    return ((double)now.tv_sec * 1e9 + (double)now.tv_nsec - startNs) / 1e6;
}

static long peakResidentKb(void) {
    FILE* f = fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    while (f != NULL && fgets(line, sizeof line, f) != NULL) {
        if (strncmp(line, "VmHWM:", 6) == 0) {
            kb = strtol(line + 6, NULL, 10);
        }
    }
    if (f != NULL) {
        fclose(f);
    }
    return kb;
}

static uint64_t hashRows(const uint8_t* pixels, int rowBytes, int rows, int pitch) {
    uint64_t h = 1469598103934665603ull;
    /* Every fourth row is enough to tell the images apart, and keeps the probe's own cost small. */
    for (int y = 0; y < rows; y += 4) {
        const uint8_t* row = pixels + (size_t)y * pitch;
        for (int x = 0; x < rowBytes; x += 4) {
            h = (h ^ (uint64_t)(row[x] | row[x + 1] << 8 | row[x + 2] << 16)) * 1099511628211ull;
        }
    }
    return h;
}

static void observe(uint64_t image) {
    ++presents;

    if (titleMs < 0) {
        if (!splashSeen && presents > 1 && image == previous) {
            splashSeen = 1;
            splash = image;
        } else if (splashSeen && image != splash) {
            titleMs = msSinceLaunch();
            titlePresent = presents;
        }
    } else if (presents >= titlePresent + 30) {
        const char* out = getenv("PROBE_OUT");
        FILE* f = out != NULL ? fopen(out, "w") : NULL;
        if (f != NULL) {
            fprintf(f, "title_ms %.3f\nrss_kb %ld\n", titleMs, peakResidentKb());
            fclose(f);
        }
        _exit(0);
    }
    previous = image;
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    static int (*real)(SDL_Window*);
    if (real == NULL) {
        real = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    }
    SDL_Surface* s = SDL_GetWindowSurface(window);
    const uint64_t image =
        s != NULL ? hashRows((const uint8_t*)s->pixels, s->w * s->format->BytesPerPixel, s->h, s->pitch) : 0;
    const int result = real(window);
    observe(image);
    return result;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*real)(SDL_Renderer*);
    if (real == NULL) {
        real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    }
    int w = 0, h = 0;
    uint64_t image = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
        uint8_t* pixels = malloc((size_t)w * h * 4);
        if (pixels != NULL &&
            SDL_RenderReadPixels(renderer, NULL, SDL_PIXELFORMAT_RGB888, pixels, w * 4) == 0) {
            image = hashRows(pixels, w * 4, h, w * 4);
        }
        free(pixels);
    }
    real(renderer);
    observe(image);
}
