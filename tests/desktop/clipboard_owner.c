/* A clipboard owner that offers text and then fails, for the real-desktop tests.
 *
 * Usage: clipboard_owner MODE
 *   exit    exits on the first request for the text, without answering it
 *   incr    answers it with an incremental transfer, sends the first chunk and exits
 *   refuse  answers that it cannot convert the text, and exits
 *   serve   sends the whole text incrementally, and exits once another program owns the clipboard
 *
 * It owns the CLIPBOARD selection and offers TARGETS, UTF8_STRING and the Shift_JIS text target.
 * Once it owns the selection it writes "ready" and a line end to standard output, so a test knows
 * when to paste; it answers TARGETS as often as it is asked. */
#include <xcb/xcb.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kChunk = 4096, kIncrTotal = 3 * kChunk };

static xcb_connection_t* g_c;

static xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(g_c, xcb_intern_atom(g_c, 0, (uint16_t)strlen(name), name), NULL);
    if (!reply) {
        fprintf(stderr, "clipboard_owner: cannot intern %s\n", name);
        exit(2);
    }
    xcb_atom_t atom = reply->atom;
    free(reply);
    return atom;
}

static void Notify(const xcb_selection_request_event_t* request, xcb_atom_t property) {
    xcb_selection_notify_event_t notify;
    memset(&notify, 0, sizeof notify);
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request->time;
    notify.requestor = request->requestor;
    notify.selection = request->selection;
    notify.target = request->target;
    notify.property = property;
    xcb_send_event(g_c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, (const char*)&notify);
    xcb_flush(g_c);
}

/* Waits for the requestor to delete the property: its sign for the next chunk. */
static void WaitForDelete(xcb_window_t requestor, xcb_atom_t property) {
    for (;;) {
        xcb_generic_event_t* event = xcb_wait_for_event(g_c);
        if (!event) exit(2);
        const int type = event->response_type & 0x7f;
        if (type == XCB_PROPERTY_NOTIFY) {
            const xcb_property_notify_event_t* p = (const xcb_property_notify_event_t*)event;
            if (p->window == requestor && p->atom == property && p->state == XCB_PROPERTY_DELETE) {
                free(event);
                return;
            }
        }
        free(event);
    }
}

int main(int argc, char** argv) {
    const char* mode = argc == 2 ? argv[1] : "";
    if (strcmp(mode, "exit") != 0 && strcmp(mode, "incr") != 0 && strcmp(mode, "refuse") != 0 &&
        strcmp(mode, "serve") != 0) {
        fprintf(stderr, "usage: clipboard_owner exit|incr|refuse|serve\n");
        return 2;
    }
    g_c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(g_c)) {
        fprintf(stderr, "clipboard_owner: no X display\n");
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(g_c)).data;
    const xcb_window_t window = xcb_generate_id(g_c);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(g_c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t clipboard = Atom("CLIPBOARD"), targets = Atom("TARGETS"), utf8 = Atom("UTF8_STRING"),
                     sjis = Atom("text/plain;charset=Shift_JIS"), incr = Atom("INCR");

    /* A real timestamp for the ownership: the time of a property change on our own window. */
    xcb_change_property(g_c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
    xcb_flush(g_c);
    xcb_timestamp_t now = XCB_CURRENT_TIME;
    while (now == XCB_CURRENT_TIME) {
        xcb_generic_event_t* event = xcb_wait_for_event(g_c);
        if (!event) return 2;
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
            now = ((xcb_property_notify_event_t*)event)->time;
        free(event);
    }
    xcb_set_selection_owner(g_c, window, clipboard, now);
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(g_c, xcb_get_selection_owner(g_c, clipboard), NULL);
    if (!owner || owner->owner != window) {
        fprintf(stderr, "clipboard_owner: could not own the clipboard\n");
        return 2;
    }
    free(owner);
    printf("ready\n");
    fflush(stdout);

    static char text[kIncrTotal];
    for (int i = 0; i < kIncrTotal; ++i)
        text[i] = (char)('a' + i % 26);
    for (;;) {
        xcb_generic_event_t* event = xcb_wait_for_event(g_c);
        if (!event) return 0;
        const int type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_CLEAR) return 0;
        if (type != XCB_SELECTION_REQUEST) {
            free(event);
            continue;
        }
        xcb_selection_request_event_t request = *(xcb_selection_request_event_t*)event;
        free(event);
        const xcb_atom_t property = request.property != XCB_NONE ? request.property : request.target;
        if (request.target == targets) {
            const xcb_atom_t offered[] = {targets, utf8, sjis};
            xcb_change_property(g_c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32, 3,
                                offered);
            Notify(&request, property);
            continue;
        }
        if (request.target != utf8 && request.target != sjis) {
            Notify(&request, XCB_NONE);
            continue;
        }
        if (strcmp(mode, "exit") == 0) return 0;
        if (strcmp(mode, "refuse") == 0) {
            Notify(&request, XCB_NONE);
            return 0;
        }
        /* The size announced, then a chunk each time the requestor has taken the one before; serve
         * ends with an empty chunk, incr exits once its first chunk is taken. */
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(g_c, request.requestor, XCB_CW_EVENT_MASK, &mask);
        const uint32_t total = kIncrTotal;
        xcb_change_property(g_c, XCB_PROP_MODE_REPLACE, request.requestor, property, incr, 32, 1, &total);
        Notify(&request, property);
        WaitForDelete(request.requestor, property);
        const int chunks = strcmp(mode, "serve") == 0 ? kIncrTotal / kChunk + 1 : 1;
        for (int i = 0; i < chunks; ++i) {
            const int size = i * kChunk < kIncrTotal ? kChunk : 0;
            xcb_change_property(g_c, XCB_PROP_MODE_REPLACE, request.requestor, property, request.target, 8,
                                (uint32_t)size, text + (size ? i * kChunk : 0));
            xcb_flush(g_c);
            WaitForDelete(request.requestor, property); /* the chunk was taken */
        }
        if (strcmp(mode, "incr") == 0) return 0;
    }
}
