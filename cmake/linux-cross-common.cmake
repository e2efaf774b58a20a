# What both ARM Linux toolchains share: JETZT_LINUX_TRIPLE names the target,
# JETZT_QEMU the qemu-user program that runs its tests. The emulated
# programs load the target's C and C++ libraries from the multiarch
# packages (libc6:arm64, libstdc++6:arm64 and the armhf ones), as on a
# real machine of that kind.
set(CMAKE_C_COMPILER ${JETZT_LINUX_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${JETZT_LINUX_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${JETZT_LINUX_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${JETZT_QEMU})
