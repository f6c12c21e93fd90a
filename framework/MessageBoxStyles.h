// The message-box styles the front end passes with every box it shows: all boxes come to the
// foreground and stay on top, with the buttons and icon of their purpose added.
#pragma once

#include "platform/Win32Types.h"

inline constexpr UINT MB_STYLE_DEFAULT = MB_SETFOREGROUND | MB_TOPMOST;
inline constexpr UINT MB_STYLE_OKCANCEL = MB_STYLE_DEFAULT | MB_OKCANCEL;
inline constexpr UINT MB_STYLE_ERROR = MB_STYLE_DEFAULT | MB_ICONHAND;
inline constexpr UINT MB_STYLE_WARNING = MB_STYLE_DEFAULT | MB_ICONEXCLAMATION;
inline constexpr UINT MB_STYLE_YESNO = MB_STYLE_DEFAULT | MB_YESNO;
