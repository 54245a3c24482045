#!/bin/sh
# Game code takes time and random numbers only from GameClock and GameRandom: anything that
# reads the host's clock or generator outside src/platform makes a replay drift from its run.
src="${1:?usage: host_clock_check.sh SRCDIR}"
calls='(^|[^A-Za-z0-9_:.>])(std::)?(rand|srand|random|srandom|drand48|gettimeofday|clock_gettime|timespec_get)[[:space:]]*\('
calls2='(^|[^A-Za-z0-9_:.>])(std::)?(time[[:space:]]*\([[:space:]]*(NULL|nullptr|0|&)|clock[[:space:]]*\([[:space:]]*\))'
headers='#include[[:space:]]*<(chrono|ctime|time\.h|random|sys/time\.h)>'
names='std::chrono|random_device|mt19937|default_random_engine|SDL_GetTicks|SDL_GetPerformanceCounter'
hits=$(grep -rnE --include='*.cpp' --include='*.h' -e "$calls" -e "$calls2" -e "$headers" -e "$names" "$src" |
    grep -v "^$src/platform/" | sed -E 's#//.*$##' |
    grep -E -e "$calls" -e "$calls2" -e "$headers" -e "$names")
if [ -n "$hits" ]; then
    echo "host clock or generator used in game code (use GameClock / GameRandom):"
    echo "$hits"
    exit 1
fi
