# Cross build for 32-bit ARM Linux with hardware floating point (Debian
# armhf), where plain char is unsigned; tests under qemu-arm.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(JETZT_LINUX_TRIPLE arm-linux-gnueabihf)
set(JETZT_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
