// Memory, threads, locks and the system version.
#pragma once

#include "os/linux/types.h"

inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;
inline constexpr DWORD DLL_THREAD_ATTACH = 2;
inline constexpr DWORD DLL_THREAD_DETACH = 3;

inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
  // The caller sets this before GetVersionExA, which tells the record's layout by it. The fields
  // here add up to 148 bytes.
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion, dwMinorVersion, dwBuildNumber;
  DWORD dwPlatformId;
  char szCSDVersion[128];
};

QM_OS_CALL BOOL WINAPI GetVersionExA(OSVERSIONINFOA* info);
QM_OS_CALL DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR path, DWORD size);
QM_OS_CALL int WINAPI lstrcmpiA(LPCSTR left, LPCSTR right);

using HGLOBAL = HANDLE;
inline constexpr UINT GMEM_ZEROINIT = 0x40;

QM_OS_CALL HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T size);
// A null result means that the block was freed; on failure the handle itself comes back.
QM_OS_CALL HGLOBAL WINAPI GlobalFree(HGLOBAL block);
QM_OS_CALL SIZE_T WINAPI GlobalSize(HGLOBAL block);

QM_OS_CALL DWORD WINAPI GetCurrentThreadId();

// Slot 0 is a valid one, so a failed TlsAlloc has to be told by this value.
inline constexpr DWORD TLS_OUT_OF_INDEXES = 0xFFFFFFFF;

QM_OS_CALL DWORD WINAPI TlsAlloc();
QM_OS_CALL BOOL WINAPI TlsFree(DWORD slot);
// Null is the value of a slot that this thread has not set yet, and also the answer on failure.
QM_OS_CALL void* WINAPI TlsGetValue(DWORD slot);
QM_OS_CALL BOOL WINAPI TlsSetValue(DWORD slot, void* value);
QM_OS_CALL void WINAPI Sleep(DWORD milliseconds);

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

QM_OS_CALL HANDLE WINAPI CreateMutexA(void* security, BOOL owned, LPCSTR name);
QM_OS_CALL DWORD WINAPI WaitForSingleObject(HANDLE mutex, DWORD milliseconds);
QM_OS_CALL BOOL WINAPI ReleaseMutex(HANDLE mutex);
QM_OS_CALL BOOL WINAPI CloseHandle(HANDLE mutex);

// Six pointers make 24 bytes in the 32-bit build, the size of the Win32 record. Unlike SpinLock,
// the thread that holds it may enter again, and must then leave as many times.
struct CRITICAL_SECTION {
  void* opaque[6];
};

QM_OS_CALL void WINAPI InitializeCriticalSection(CRITICAL_SECTION* section);
QM_OS_CALL void WINAPI DeleteCriticalSection(CRITICAL_SECTION* section);
QM_OS_CALL void WINAPI EnterCriticalSection(CRITICAL_SECTION* section);
QM_OS_CALL void WINAPI LeaveCriticalSection(CRITICAL_SECTION* section);
