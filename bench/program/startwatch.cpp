// startwatch: starts a GUI program on the current X display and measures how
// long it takes until its first top-level window is mapped and painted, and
// how much memory the program holds once it is shown.
//
//   startwatch [-settle MS] [-timeout MS] PROGRAM [ARGS...]
//
// Prints one line: "map_ms=… shown_ms=… rss_kb=… pss_kb=…". The clock starts
// right before the program is spawned. "map" is when the window is mapped;
// "shown" is the last drawing on it (reported through the DAMAGE extension)
// before MS milliseconds pass without any (default 300): the time until the
// first complete picture. Memory is then read from /proc/PID/smaps_rollup,
// and the program is sent SIGTERM. Exit status 1 on a timeout.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// "Rss:" and "Pss:" of smaps_rollup, in kB.
void readMemory(pid_t pid, long &rss, long &pss)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("Rss:"))
            rss = std::atol(line.c_str() + 4);
        else if (line.starts_with("Pss:"))
            pss = std::atol(line.c_str() + 4);
    }
}

} // namespace

int main(int argc, char **argv)
{
    int settleMs = 300;
    int timeoutMs = 20000;
    int first = 1;
    while (first + 1 < argc && argv[first][0] == '-') {
        if (std::strcmp(argv[first], "-settle") == 0)
            settleMs = std::atoi(argv[first + 1]);
        else if (std::strcmp(argv[first], "-timeout") == 0)
            timeoutMs = std::atoi(argv[first + 1]);
        else
            break;
        first += 2;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: startwatch [-settle MS] [-timeout MS] PROGRAM [ARGS...]\n");
        return 2;
    }

    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "startwatch: cannot open the display\n");
        return 2;
    }
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "startwatch: the display has no DAMAGE extension\n");
        return 2;
    }
    free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));

    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr)); // a round trip

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[first], nullptr, nullptr, argv + first, environ) != 0) {
        std::fprintf(stderr, "startwatch: cannot start %s\n", argv[first]);
        return 2;
    }

    double mapMs = -1;
    double shownMs = -1;
    xcb_window_t window = XCB_NONE;
    const int fd = xcb_get_file_descriptor(x);
    for (;;) {
        const double now = millisecondsSince(start);
        if (shownMs >= 0 && now - shownMs >= settleMs)
            break;
        if (now >= timeoutMs) {
            shownMs = -1;
            break;
        }
        xcb_generic_event_t *event = xcb_poll_for_event(x);
        if (!event) {
            pollfd p{fd, POLLIN, 0};
            (void)poll(&p, 1, 5);
            continue;
        }
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY && window == XCB_NONE) {
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
            if (map->event == root && !map->override_redirect) {
                mapMs = millisecondsSince(start);
                window = map->window;
                const xcb_damage_damage_t tracker = xcb_generate_id(x);
                xcb_damage_create(x, tracker, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(x);
            }
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            const auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            if (notify->drawable == window)
                shownMs = millisecondsSince(start);
        }
        free(event);
    }

    long rss = -1;
    long pss = -1;
    if (shownMs >= 0)
        readMemory(pid, rss, pss);
    kill(pid, SIGTERM);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    xcb_disconnect(x);

    std::printf("map_ms=%.2f shown_ms=%.2f rss_kb=%ld pss_kb=%ld\n", mapMs, shownMs, rss, pss);
    return shownMs >= 0 ? 0 : 1;
}
