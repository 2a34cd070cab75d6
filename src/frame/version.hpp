/*
 * Supplies the version text as a macro that expands to a literal.
 */
#pragma once

#define ZORLIT_VERSION_TEXT "Zorlit.DLL Version 2.1.01 Build 190"
