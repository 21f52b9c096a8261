// The Windows handles that the context record holds, for headers that have no use for the rest of Windows.
#pragma once

struct HWND__;
struct HDC__;
using HWND = HWND__*;
using HDC = HDC__*;
