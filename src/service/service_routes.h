// The routes the service answers, one row each: the method, the path ({id} stands for a run's
// number) and what it is. docs/openapi.yaml describes the same rows; a test keeps them equal.
#pragma once

#include <array>

namespace quilor {

enum class RouteId {
    Board, BoardScript, BoardStyle,
    Bench, Memo, Search, Job, LoadJob, Commands, StartRun, Runs, Run, Events, Metrics,
};

struct Route {
    RouteId id;
    const char* method;
    const char* path;
    bool open;  // served without the token (the board's own files: they hold no bench data)
};

inline constexpr std::array<Route, 14> kRoutes{{
    {RouteId::Board, "GET", "/", true},
    {RouteId::BoardScript, "GET", "/board.js", true},
    {RouteId::BoardStyle, "GET", "/board.css", true},
    {RouteId::Bench, "GET", "/api/v1/bench", false},
    {RouteId::Memo, "GET", "/api/v1/memo", false},
    {RouteId::Search, "POST", "/api/v1/search", false},
    {RouteId::Job, "GET", "/api/v1/job", false},
    {RouteId::LoadJob, "PUT", "/api/v1/job", false},
    {RouteId::Commands, "GET", "/api/v1/commands", false},
    {RouteId::StartRun, "POST", "/api/v1/runs", false},
    {RouteId::Runs, "GET", "/api/v1/runs", false},
    {RouteId::Run, "GET", "/api/v1/runs/{id}", false},
    {RouteId::Events, "GET", "/api/v1/events", false},
    {RouteId::Metrics, "GET", "/metrics", false},
}};

}  // namespace quilor
