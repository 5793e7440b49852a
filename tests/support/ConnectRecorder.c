/* Loaded into a program under test with LD_PRELOAD: every connect() to an IPv4 or IPv6 address
 * appends a line "<address> <port>" to the file named by $VASK_CONNECT_LOG, then connects as
 * usual. Local sockets (X11, sound servers) are not recorded. */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>

int connect(int fd, const struct sockaddr* address, socklen_t size)
{
    static int (*real)(int, const struct sockaddr*, socklen_t) = NULL;
    if (real == NULL)
        real = (int (*)(int, const struct sockaddr*, socklen_t))dlsym(RTLD_NEXT, "connect");
    const char* logPath = getenv("VASK_CONNECT_LOG");
    if (logPath != NULL && address != NULL &&
        (address->sa_family == AF_INET || address->sa_family == AF_INET6))
    {
        char text[INET6_ADDRSTRLEN] = "?";
        int port = 0;
        if (address->sa_family == AF_INET)
        {
            const struct sockaddr_in* in = (const struct sockaddr_in*)address;
            inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
            port = ntohs(in->sin_port);
        }
        else
        {
            const struct sockaddr_in6* in6 = (const struct sockaddr_in6*)address;
            inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
            port = ntohs(in6->sin6_port);
        }
        FILE* log = fopen(logPath, "a");
        if (log != NULL)
        {
            fprintf(log, "%s %d\n", text, port);
            fclose(log);
        }
    }
    return real(fd, address, size);
}
