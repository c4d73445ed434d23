#pragma once

// The X server connection Qt opened for this process, shared by the helpers that speak xcb directly.
struct xcb_connection_t;

// Null without a QGuiApplication or when Qt runs on another platform (Wayland, offscreen).
[[nodiscard]] xcb_connection_t* x11Connection();
