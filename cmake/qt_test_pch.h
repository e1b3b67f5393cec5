// The precompiled headers of the test programs of Qt-using targets: the shared Qt headers and the
// test framework's.
#include "qt_pch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
