#pragma once

// A real, valid PNG of the given size, made without ever holding its pixels: one-bit grey, all black.
#include <QByteArray>

[[nodiscard]] QByteArray hugePng(int width, int height);
