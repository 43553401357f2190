#pragma once

#include <exception>

#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBGeneral/Source/CrashMarker.h"
#include "Base/ZEBGeneral/Source/Exception/DefaultExceptionHandler.h"
#include "Base/ZEBGeneral/Source/Exception/ThreadInfo.h"

// How the body of a thread of the process model (tasks and processes alike) is run.

// Unprotected: a fault or exception that leaves the body is indicated, leaves a crash marker
// and goes on, so that the program ends the way an unhandled fault ends it.
template <class Body, class Indicate> void runTaskBody(Body&& body, Indicate&& indicate) {
    oshInstallFaultTranslator();
    try {
        body();
    } catch (...) {
        indicate();
        writeCrashMarker();
        throw;
    }
}

// Protected: a fault or exception that leaves the body goes to handler (the default handler,
// made on first need, when there is none); the caller then keeps the thread idle.
template <class Body>
void runTaskBodyHandled(zeb::exception::IExceptionHandler*& handler, const zeb::exception::ThreadInfo& info,
                        Body&& body) {
    if (handler == nullptr) {
        handler = new zeb::exception::DefaultExceptionHandler();
    }
    oshInstallFaultTranslator();
    try {
        body();
    } catch (const std::exception& e) {
        handler->handleException(info, e);
    } catch (...) {
        handler->handleUnknownException(info);
    }
}
