/*
 * Fills a component registry with the quiz's kinds and then with the ones of this folder.
 */
#include "variants/register.h"

#include "quiz/register.h"
#include "variants/category_wheel.h"
#include "variants/demo1_controller.h"
#include "variants/demo1_native_share.h"
#include "variants/demo1_xml_downloader.h"
#include "variants/demo2_controller.h"
#include "variants/demo2_native_share.h"
#include "variants/demo2_xml_downloader.h"
#include "variants/question_counter.h"

namespace trivium {

void RegisterVariantComponents(ComponentRegistry& registry) {
  // The quiz's own kinds come with the variants that use them.
  RegisterQuizComponents(registry);
  // Register gets only the type, whose ComponentKind base carries the name as a template argument,
  // so a new kind needs just its include and one line here.
  registry.Register<Demo1Controller>();
  registry.Register<Demo1NativeShare>();
  registry.Register<Demo1XmlDownloader>();
  registry.Register<Demo2Controller>();
  registry.Register<Demo2NativeShare>();
  registry.Register<Demo2XmlDownloader>();
  registry.Register<QuestionCounter>();
  registry.Register<CategoryWheel>();
}

}  // namespace trivium
