#pragma once
#define QND_CALL
