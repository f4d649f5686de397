// A host of the layer, as a client embeds it: starts it over the content folder named on its command
// line, then prints the display text that text.get finds for each key that follows. Errors the layer
// logs go to standard error and make the exit status 1.
#include <gamelayer/host.hpp>
#include <gamelayer/modules.hpp>
#include <gamelayer/runtime.hpp>
#include <gamelayer/value.hpp>

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: consumer CONTENT_DIR [TEXT_KEY ...]\n";
        return 2;
    }
    gamelayer::RuntimeOptions options;
    options.modules = gamelayer::layer_modules();
    options.content_dir = argv[1];
    gamelayer::Runtime rt(options);

    int errors = 0;
    gamelayer::HostServices services;
    services.log_info = [](const gamelayer::Values&) {};
    services.log_error = [&errors](const gamelayer::Values& args) {
        ++errors;
        std::cerr << "error:";
        for (const gamelayer::Value& v : args) std::cerr << ' ' << gamelayer::plain_text(v);
        std::cerr << '\n';
    };
    services.console = [](std::string_view line) { std::cerr << "console: " << line << '\n'; };
    gamelayer::install(rt, services);
    rt.set_global("ItemProp", gamelayer::Value(gamelayer::Table::make()));  // the client's item properties

    try {
        rt.start();
        rt.call("main_initialize");
        for (int i = 2; i < argc; ++i) {
            const gamelayer::Values found = rt.call("text.get", {gamelayer::Value(argv[i])});
            std::cout << gamelayer::plain_text(gamelayer::arg(found, 0)) << '\n';
        }
    } catch (const std::exception& e) {
        std::cerr << "fail: " << e.what() << '\n';
        return 1;
    }
    return errors == 0 ? 0 : 1;
}
