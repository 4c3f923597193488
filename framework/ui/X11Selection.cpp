#include "X11Selection.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

template <typename T> using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> XcbReply<T> Reply(T* p) {
    return XcbReply<T>(p, &std::free);
}

// Property values are read in pieces of this many 32-bit units (16 MiB).
constexpr uint32_t kPieceUnits = 1u << 22;

} // namespace

class CX11ClipboardReader::CConnection {
public:
    explicit CConnection(int nTimeoutMs) : m_timeout(std::chrono::milliseconds(nTimeoutMs)) {}
    ~CConnection() {
        if (m_c) xcb_disconnect(m_c);
    }
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    // Connects, finds the owner and watches for its end. Unavailable or NoOwner when it cannot.
    X11SelectionRead Open();
    X11SelectionRead Targets(std::vector<std::string>& names);
    X11SelectionRead Fetch(const std::string& target, CByteSink& sink);

private:
    xcb_atom_t Atom(const char* pszName);
    xcb_timestamp_t Timestamp();
    enum class Answer { Given, Refused, None };
    // Asks the owner for target into m_property: Given once it answered with that property,
    // Refused when it answered that it cannot, None when it ended or did not answer in time.
    Answer Convert(xcb_atom_t target);
    // The type of the property and the number of its bytes, without reading them.
    bool PeekProperty(xcb_atom_t* pType, size_t* pBytes);
    // Reads the property whole into sink; the type it had into *pType.
    bool ReadProperty(CByteSink& sink, xcb_atom_t* pType);
    // The next event that accept takes, waiting at most the timeout; null when the owner ended
    // or did not answer in time.
    template <typename Accept> xcb_generic_event_t* WaitFor(Accept accept);

    Clock::duration m_timeout;
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_window = XCB_NONE;
    xcb_window_t m_owner = XCB_NONE;
    xcb_atom_t m_clipboard = XCB_NONE, m_property = XCB_NONE, m_incr = XCB_NONE;
    xcb_timestamp_t m_time = XCB_CURRENT_TIME;
    bool m_bOwnerGone = false;
};

namespace {

// A sink that keeps the bytes, for the small values read along the way.
class CStringSink : public CByteSink {
public:
    void Reserve(size_t nBytes) override { bytes.reserve(nBytes); }
    void Append(const char* pBytes, size_t nLength) override { bytes.append(pBytes, nLength); }
    std::string bytes;
};

// Passes the bytes on, counting them.
class CCountingSink : public CByteSink {
public:
    explicit CCountingSink(CByteSink& sink) : m_sink(sink) {}
    void Reserve(size_t nBytes) override { m_sink.Reserve(nBytes); }
    void Append(const char* pBytes, size_t nLength) override {
        m_sink.Append(pBytes, nLength);
        nCount += nLength;
    }
    size_t nCount = 0;

private:
    CByteSink& m_sink;
};

} // namespace

X11SelectionRead CX11ClipboardReader::CConnection::Open() {
    m_c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_c)) return X11SelectionRead::Unavailable;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    if (!screen) return X11SelectionRead::Unavailable;
    m_window = xcb_generate_id(m_c);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    m_clipboard = Atom("CLIPBOARD");
    m_property = Atom("CLIPBOARD_TRANSFER");
    m_incr = Atom("INCR");

    auto owner =
        Reply(xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, m_clipboard), nullptr));
    if (!owner) return X11SelectionRead::Unavailable;
    if (owner->owner == XCB_NONE) return X11SelectionRead::NoOwner;
    m_owner = owner->owner;
    // Its end (its window goes with its program) ends every wait at once.
    const uint32_t ownerMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    if (auto error = Reply(xcb_request_check(
            m_c, xcb_change_window_attributes_checked(m_c, m_owner, XCB_CW_EVENT_MASK, &ownerMask))))
        return X11SelectionRead::Unavailable;
    m_time = Timestamp();
    return m_time == XCB_CURRENT_TIME ? X11SelectionRead::Unavailable : X11SelectionRead::Done;
}

xcb_atom_t CX11ClipboardReader::CConnection::Atom(const char* pszName) {
    auto reply = Reply(xcb_intern_atom_reply(
        m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(pszName)), pszName), nullptr));
    return reply ? reply->atom : XCB_NONE;
}

// The server's time now, as the time of a change to our own window: owners may refuse a request
// that names no real time.
xcb_timestamp_t CX11ClipboardReader::CConnection::Timestamp() {
    xcb_change_property(m_c, XCB_PROP_MODE_APPEND, m_window, m_property, XCB_ATOM_STRING, 8, 0, "");
    xcb_flush(m_c);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    if (xcb_generic_event_t* event = WaitFor([this](xcb_generic_event_t* e) {
            const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
            return (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p->window == m_window &&
                   p->atom == m_property;
        })) {
        time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
        std::free(event);
    }
    xcb_delete_property(m_c, m_window, m_property);
    return time;
}

template <typename Accept> xcb_generic_event_t* CX11ClipboardReader::CConnection::WaitFor(Accept accept) {
    const Clock::time_point deadline = Clock::now() + m_timeout;
    while (!m_bOwnerGone) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            const int type = event->response_type & 0x7f;
            if (type == XCB_DESTROY_NOTIFY &&
                reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == m_owner) {
                std::free(event); // the owner has ended
                m_bOwnerGone = true;
                return nullptr;
            }
            if (accept(event)) return event;
            std::free(event);
        }
        if (xcb_connection_has_error(m_c)) return nullptr;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return nullptr;
        pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
        ::poll(&fd, 1, int(left));
    }
    return nullptr;
}

CX11ClipboardReader::CConnection::Answer CX11ClipboardReader::CConnection::Convert(xcb_atom_t target) {
    xcb_delete_property(m_c, m_window, m_property);
    xcb_convert_selection(m_c, m_window, m_clipboard, target, m_property, m_time);
    xcb_flush(m_c);
    xcb_generic_event_t* event = WaitFor([this](xcb_generic_event_t* e) {
        const auto* n = reinterpret_cast<xcb_selection_notify_event_t*>(e);
        return (e->response_type & 0x7f) == XCB_SELECTION_NOTIFY && n->requestor == m_window &&
               n->selection == m_clipboard;
    });
    if (!event) return Answer::None;
    const xcb_atom_t property = reinterpret_cast<xcb_selection_notify_event_t*>(event)->property;
    std::free(event);
    return property == m_property ? Answer::Given : Answer::Refused;
}

bool CX11ClipboardReader::CConnection::ReadProperty(CByteSink& sink, xcb_atom_t* pType) {
    for (uint32_t nOffset = 0;;) {
        auto reply = Reply(xcb_get_property_reply(
            m_c,
            xcb_get_property(m_c, 0, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, nOffset, kPieceUnits),
            nullptr));
        if (!reply) return false;
        *pType = reply->type;
        const int nLength = xcb_get_property_value_length(reply.get());
        if (nLength > 0)
            sink.Append(static_cast<const char*>(xcb_get_property_value(reply.get())), size_t(nLength));
        if (reply->bytes_after == 0) return true;
        nOffset += kPieceUnits;
    }
}

bool CX11ClipboardReader::CConnection::PeekProperty(xcb_atom_t* pType, size_t* pBytes) {
    auto reply = Reply(xcb_get_property_reply(
        m_c, xcb_get_property(m_c, 0, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
    if (!reply) return false;
    *pType = reply->type;
    *pBytes = reply->bytes_after;
    return true;
}

X11SelectionRead CX11ClipboardReader::CConnection::Targets(std::vector<std::string>& names) {
    names.clear();
    const Answer answer = Convert(Atom("TARGETS"));
    if (answer == Answer::None) return X11SelectionRead::Unavailable; // ended, or does not answer
    CStringSink list;
    xcb_atom_t type = XCB_NONE;
    const bool bListed = answer == Answer::Given && ReadProperty(list, &type) && type == XCB_ATOM_ATOM;
    xcb_delete_property(m_c, m_window, m_property);
    if (!bListed) return X11SelectionRead::Done; // it does not list its targets
    std::vector<xcb_atom_t> atoms(list.bytes.size() / sizeof(xcb_atom_t));
    std::memcpy(atoms.data(), list.bytes.data(), atoms.size() * sizeof(xcb_atom_t));
    // Every name asked for at once, then the answers taken in order.
    std::vector<xcb_get_atom_name_cookie_t> cookies;
    for (xcb_atom_t atom : atoms)
        cookies.push_back(xcb_get_atom_name(m_c, atom));
    for (xcb_get_atom_name_cookie_t cookie : cookies) {
        if (auto reply = Reply(xcb_get_atom_name_reply(m_c, cookie, nullptr)))
            names.emplace_back(xcb_get_atom_name_name(reply.get()),
                               size_t(xcb_get_atom_name_name_length(reply.get())));
    }
    return X11SelectionRead::Done;
}

X11SelectionRead CX11ClipboardReader::CConnection::Fetch(const std::string& target, CByteSink& sink) {
    if (m_bOwnerGone || Convert(Atom(target.c_str())) != Answer::Given) return X11SelectionRead::Unavailable;
    // The first answer: the data itself, read straight into sink, or for an incremental transfer
    // the size it announces.
    xcb_atom_t type = XCB_NONE;
    size_t nBytes = 0;
    if (!PeekProperty(&type, &nBytes)) return X11SelectionRead::Unavailable;
    if (type != m_incr) {
        sink.Reserve(nBytes);
        const bool bRead = ReadProperty(sink, &type);
        xcb_delete_property(m_c, m_window, m_property);
        xcb_flush(m_c);
        return bRead ? X11SelectionRead::Done : X11SelectionRead::Unavailable;
    }
    CStringSink announced;
    if (!ReadProperty(announced, &type)) return X11SelectionRead::Unavailable;
    if (announced.bytes.size() >= 4) {
        uint32_t nSize;
        std::memcpy(&nSize, announced.bytes.data(), 4);
        sink.Reserve(nSize);
    }
    xcb_delete_property(m_c, m_window, m_property); // asks for the first chunk
    xcb_flush(m_c);
    // Each deletion asks for the next chunk; an empty chunk ends the data.
    for (;;) {
        xcb_generic_event_t* event = WaitFor([this](xcb_generic_event_t* e) {
            const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
            return (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p->window == m_window &&
                   p->atom == m_property && p->state == XCB_PROPERTY_NEW_VALUE;
        });
        if (!event) return X11SelectionRead::Unavailable; // the owner ended or stopped half-way
        std::free(event);
        CCountingSink chunk(sink);
        if (!ReadProperty(chunk, &type)) return X11SelectionRead::Unavailable;
        xcb_delete_property(m_c, m_window, m_property);
        xcb_flush(m_c);
        if (chunk.nCount == 0) return X11SelectionRead::Done;
    }
}

CX11ClipboardReader::CX11ClipboardReader(int nTimeoutMs)
    : m_pConnection(std::make_unique<CConnection>(nTimeoutMs)) {}

CX11ClipboardReader::~CX11ClipboardReader() = default;

X11SelectionRead CX11ClipboardReader::Targets(std::vector<std::string>& names) {
    const X11SelectionRead opened = m_pConnection->Open();
    if (opened != X11SelectionRead::Done) return opened;
    return m_pConnection->Targets(names);
}

X11SelectionRead CX11ClipboardReader::Fetch(const std::string& target, CByteSink& sink) {
    return m_pConnection->Fetch(target, sink);
}
