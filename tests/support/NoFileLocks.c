/* Loaded into a program under test with LD_PRELOAD: a file system that keeps no locks, as some
 * network file systems are: every flock() fails with ENOLCK. */
#include <errno.h>
#include <sys/file.h>

int flock(int fd, int operation)
{
    (void)fd;
    (void)operation;
    errno = ENOLCK;
    return -1;
}
