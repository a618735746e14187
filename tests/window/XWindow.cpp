#include "tests/window/XWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <functional>

namespace brontix::test {

namespace {
// A window that went between listing it and asking about it is no reason to end the test:
// Xlib's own handler would exit the process, leaving what it started running.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }
}  // namespace

XWindow::XWindow() : display_(XOpenDisplay(nullptr)) { XSetErrorHandler(IgnoreXError); }

XWindow::~XWindow() {
  if (display_) XCloseDisplay(display_);
}

unsigned long XWindow::Find(const std::string& title) const {
  if (!display_) return 0;
  // Depth first, a window before its children, so an outer match wins over an inner one. A
  // std::function lets the lambda call itself.
  std::function<Window(Window)> search = [&](Window w) -> Window {
    char* name = nullptr;
    XWindowAttributes attrs;
    bool shown = XGetWindowAttributes(display_, w, &attrs) && attrs.map_state == IsViewable;
    if (shown && XFetchName(display_, w, &name) && name) {
      bool match = std::strstr(name, title.c_str()) != nullptr;
      XFree(name);
      if (match) return w;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (XQueryTree(display_, w, &root, &parent, &children, &n)) {
      for (unsigned i = 0; i < n && !found; ++i) found = search(children[i]);
      // Xlib allocates the child list, so it is freed here even when the loop stopped early at a
      // match.
      if (children) XFree(children);
    }
    return found;
  };
  return search(DefaultRootWindow(display_));
}

std::optional<XWindow::Pixels> XWindow::Grab(unsigned long window) const {
  XWindowAttributes attrs;
  if (!display_ || !window || !XGetWindowAttributes(display_, window, &attrs)) return std::nullopt;
  XImage* img = XGetImage(display_, window, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
  if (!img) return std::nullopt;
  Pixels p;
  p.w = attrs.width;
  p.h = attrs.height;
  p.rgb.resize(static_cast<size_t>(p.w) * p.h);
  // Counts the zero bits below a channel's mask: 0xFF0000 gives 16, 0xFF00 gives 8. Channels are
  // moved but not scaled, so 0xRRGGBB needs masks eight bits wide.
  auto shift = [](unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++s;
    return s;
  };
  const int rs = shift(img->red_mask), gs = shift(img->green_mask), bs = shift(img->blue_mask);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      unsigned long v = XGetPixel(img, x, y);
      uint32_t r = (v & img->red_mask) >> rs, g = (v & img->green_mask) >> gs, b = (v & img->blue_mask) >> bs;
      p.rgb[static_cast<size_t>(y) * p.w + x] = (r << 16) | (g << 8) | b;
    }
  XDestroyImage(img);
  return p;
}

namespace {
// A press or release in the window, as a device there makes it.
template <typename E>
E Event(Display* d, unsigned long window, int type) {
  E e{};
  e.type = type;
  e.display = d;
  e.window = window;
  e.root = DefaultRootWindow(d);
  e.same_screen = True;
  e.time = CurrentTime;
  return e;
}

// Flushed at once, so that each event arrives before the next is made.
void Send(Display* d, unsigned long window, long mask, XEvent ev) {
  XSendEvent(d, window, True, mask, &ev);
  XSync(d, False);
}
}  // namespace

void XWindow::Click(unsigned long window, int x, int y) const {
  if (!display_ || !window) return;
  // A real pointer move, so the program sees the pointer arrive where the press will be.
  XWarpPointer(display_, None, window, 0, 0, 0, 0, x, y);
  XSync(display_, False);
  for (int type : {ButtonPress, ButtonRelease}) {
    XEvent ev{};
    ev.xbutton = Event<XButtonEvent>(display_, window, type);
    ev.xbutton.x = x;
    ev.xbutton.y = y;
    ev.xbutton.button = Button1;
    ev.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    Send(display_, window, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, ev);
  }
}

void XWindow::Focus(unsigned long window) const {
  if (!display_) return;
  XSetInputFocus(display_, window ? window : None, RevertToParent, CurrentTime);
  XSync(display_, False);
}

void XWindow::Type(unsigned long window, const std::string& letters) const {
  if (!display_ || !window) return;
  // Keys go to the window with the keyboard's focus; without a window manager none has it.
  Focus(window);
  for (char c : letters) {
    const char name[2] = {c, 0};
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(name));
    for (int type : {KeyPress, KeyRelease}) {
      XEvent ev{};
      ev.xkey = Event<XKeyEvent>(display_, window, type);
      ev.xkey.keycode = code;
      Send(display_, window, type == KeyPress ? KeyPressMask : KeyReleaseMask, ev);
    }
  }
}

}  // namespace brontix::test
